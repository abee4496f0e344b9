// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
// Sets one key of a settings file and saves it: the process the fault tests run under
// the fault shim. Prints the error and exits 2 when the save fails.

#include <cstdio>
#include <exception>

#include "settings/ini_store.h"

int main(int argc, char** argv) {
    if (argc != 4) return 64;
    try {
        kerf::IniStore store(argv[1]);
        store.set_text(argv[2], argv[3]);
        store.save();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }
    return 0;
}
