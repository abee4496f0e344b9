// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
// Any file content as the settings file: load it, read every key, set one, save, reload.
// What was set reads back exactly, a second save writes the same bytes, and every other
// line of the file survives in its order.
//
// The input is split at the first two NUL bytes: the file, the key to set and its value
// (a default key and value when they are missing or cannot be stored).

#include <cstdint>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_file.h"
#include "settings/ini_store.h"

namespace {

using kerf::fuzz::property_failed;

std::string read_all(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Lines as the store splits them: at "\n", "\r\n" or a lone "\r".
std::vector<std::string> lines_of(std::string_view text) {
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' || text[i] == '\r') {
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            lines.push_back(line);
            line.clear();
        } else {
            line += text[i];
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

bool same_key(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const kerf::fuzz::FuzzFile file("Kerfplanner.ini");
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto first = input.find('\0');
    const std::string_view content = input.substr(0, first);
    std::string key = "saw_width";
    std::string value = "3.2";
    if (first != std::string_view::npos) {
        const std::string_view rest = input.substr(first + 1);
        const auto second = rest.find('\0');
        key = std::string(rest.substr(0, second));
        if (second != std::string_view::npos) value = std::string(rest.substr(second + 1));
    }
    file.write(reinterpret_cast<const std::uint8_t*>(content.data()), content.size());

    kerf::IniStore store(file.path());
    // Every key the file may hold, read as text, whole number and decimal.
    for (const auto& line : lines_of(content)) {
        const auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string k(trim(std::string_view(line).substr(0, eq)));
        if (k.empty()) continue;
        (void)store.text(k);
        (void)store.boolean(k);
        (void)store.decimal(k);
    }
    try {
        store.set_text(key, value);
    } catch (const std::invalid_argument&) {
        key = "saw_width";  // refused: that is allowed; the rest must hold all the same
        value = "3.2";
        store.set_text(key, value);
    }
    if (store.text(key) != value) property_failed("a set value reads back before saving");
    store.save();
    const std::string once = read_all(file.path());
    if (kerf::IniStore(file.path()).text(key) != value) {
        property_failed("a saved value does not read back");
    }
    kerf::IniStore(file.path()).save();
    if (read_all(file.path()) != once) property_failed("a second save changed the file");

    // Every line of the file but the one set is still there, in its order. A byte-order mark
    // marks the file, not its first line: it is left out of both.
    const auto without_mark = [](std::string text) {
        if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
        return text;
    };
    const auto after = lines_of(without_mark(once));
    std::size_t at = 0;
    for (const auto& line : lines_of(without_mark(std::string(content)))) {
        const auto eq = line.find('=');
        if (eq != std::string::npos && line.find('\0') == std::string::npos &&
            same_key(trim(std::string_view(line).substr(0, eq)), key)) {
            continue;  // possibly the line that was set
        }
        while (at < after.size() && after[at] != line) ++at;
        if (at == after.size()) property_failed("a line of the file was lost");
        ++at;
    }
    return 0;
}
