// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
// kerfplanner-signal: makes and checks step signals without the window.

#include <iostream>
#include <string>
#include <vector>

#include "player_commands.h"
#include "tool.h"

int main(int argc, char** argv) {
    kerf::tool::stop_on_interrupt();
    std::vector<std::string> args(argv + 1, argv + argc);
    std::vector<kerf::tool::Command> commands = kerf::tool::standard_commands();
    // The commands that play come from the player module, loaded only when one of them runs.
    for (auto& command : kerf::tool::player_commands()) commands.push_back(std::move(command));
    return kerf::tool::run_tool(args, commands, std::cout, std::cerr);
}
