// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
// The settings file: a line editor. The file is kept as the lines it was read as, each
// with its own line break, and writing a key changes one line (or adds one): every
// other byte of the file is written back as it was read.

#include "ini_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "numbers.h"
#include "synthesis/regular_file.h"

namespace kerf {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kSection = "program";

// A settings file is a few hundred bytes; anything beyond this is not ours to read.
constexpr std::size_t kMaxRead = 1 << 20;

// What can be read of the file: at most kMaxRead bytes of a regular file (a pipe or a
// device would block or never end: it is opened without waiting and refused), cut back
// to the last whole line when the cap is reached.
std::string readable_text(const std::string& path) {
    RegularFile file(path);
    std::string data;
    if (!file.ok() || !file.read_all(data, kMaxRead + 1)) return {};
    if (data.size() > kMaxRead) {
        data.resize(kMaxRead);
        const auto last_break = data.find_last_of("\r\n");
        data.resize(last_break == std::string::npos ? 0 : last_break + 1);
    }
    return data;
}

// The UTF-8 byte-order mark some editors put at the start of a text file.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Whether the file at path is a plain file larger than what is read of it.
bool larger_than_read(const std::string& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return false;
    const auto size = fs::file_size(path, ec);
    return !ec && size > kMaxRead;
}

bool is_blank_char(char c) { return c == ' ' || c == '\t'; }

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && is_blank_char(s.front())) s.remove_prefix(1);
    while (!s.empty() && is_blank_char(s.back())) s.remove_suffix(1);
    return s;
}

char lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

// Keys and section names match whatever their case (ASCII letters).
bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// One line of the file as read: its text and the line break that ended it ("\n", "\r\n",
// "\r", or none for an unterminated last line).
struct Line {
    std::string text;
    std::string end;
};

std::vector<Line> split_lines(std::string_view data) {
    std::vector<Line> lines;
    std::size_t pos = 0;
    while (pos < data.size()) {
        const std::size_t brk = data.find_first_of("\r\n", pos);
        if (brk == std::string_view::npos) {
            lines.push_back({std::string(data.substr(pos)), ""});
            break;
        }
        const std::size_t len = (data[brk] == '\r' && brk + 1 < data.size() && data[brk + 1] == '\n') ? 2 : 1;
        lines.push_back({std::string(data.substr(pos, brk - pos)), std::string(data.substr(brk, len))});
        pos = brk + len;
    }
    return lines;
}

enum class Kind { other, section, entry };

// What a line is:
// - "[name]" (spaces around allowed, anything after "]" ignored): a section header;
// - "key=value" whose key is not empty: an entry. Spaces and tabs around key and value
//   are not part of them; a value in double quotes is what stands between them;
// - anything else (blank, ";" or "#" comments, a "[" without "]", a line without "=",
//   a line holding a NUL byte): kept as it stands, read as nothing.
struct Parsed {
    Kind kind = Kind::other;
    std::string_view name;   // section name or key
    std::string_view value;  // value of an entry, its quotes taken off
};

Parsed parse_line(std::string_view text) {
    Parsed p;
    if (text.find('\0') != std::string_view::npos) return p;
    const std::string_view t = trimmed(text);
    if (t.empty() || t.front() == ';' || t.front() == '#') return p;
    if (t.front() == '[') {
        const auto close = t.find(']');
        if (close == std::string_view::npos) return p;
        p.kind = Kind::section;
        p.name = trimmed(t.substr(1, close - 1));
        return p;
    }
    const auto equals = t.find('=');
    if (equals == std::string_view::npos) return p;
    const std::string_view key = trimmed(t.substr(0, equals));
    if (key.empty()) return p;
    std::string_view value = trimmed(t.substr(equals + 1));
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        value = value.substr(1, value.size() - 2);
    }
    p.kind = Kind::entry;
    p.name = key;
    p.value = value;
    return p;
}

// The value as it is written after "key=": in double quotes when reading would otherwise
// change it (spaces or tabs at either end, or a pair of quotes of its own around it).
std::string encoded(const std::string& value) {
    const bool padded = !value.empty() && (is_blank_char(value.front()) || is_blank_char(value.back()));
    const bool quoted = value.size() >= 2 && value.front() == '"' && value.back() == '"';
    if (!padded && !quoted) return value;
    std::string text;
    text.reserve(value.size() + 2);
    text.push_back('"');
    text.append(value);
    text.push_back('"');
    return text;
}

bool has_line_break(const std::string& s) {
    return s.find_first_of("\r\n") != std::string::npos || s.find('\0') != std::string::npos;
}

// A line break in a value would end its line and start another: a text could then write
// any key it liked. Such a value is refused, never stored; so is a key that would not
// read back as itself.
void check_single_line(const std::string& key, const std::string& value) {
    if (key.empty() || has_line_break(key) || key.find_first_of("=[];#") != std::string::npos ||
        is_blank_char(key.front()) || is_blank_char(key.back())) {
        throw std::invalid_argument("'" + key + "' cannot be a key of the settings file");
    }
    if (has_line_break(value)) {
        throw std::invalid_argument("The value of " + key +
                                    " holds a line break and cannot be stored");
    }
}

std::string reason(int error) { return std::strerror(error); }

[[noreturn]] void fail(const std::string& path, const std::string& why) {
    throw std::runtime_error("Cannot write the settings file " + path + ": " + why);
}

}  // namespace

struct IniStore::Impl {
    std::vector<Line> lines;
    bool byte_order_mark = false;  // the file began with one: it is not part of a line
    bool complete = true;
    std::string content;           // the bytes as read or last saved
    // Where each key of section "program" stands (its last line, by its name in lower
    // case), and where a new key goes: after the last entry (or the header) of the last
    // section "program", so that comments and blank lines before the next section stay
    // with it (npos without such a section). Made again after every change of lines.
    std::unordered_map<std::string, std::size_t> keys;
    std::size_t insert_at = std::string::npos;

    static std::string folded(std::string_view name) {
        std::string s(name);
        for (char& c : s) c = lower(c);
        return s;
    }

    void index() {
        keys.clear();
        insert_at = std::string::npos;
        bool ours = false;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const Parsed p = parse_line(lines[i].text);
            if (p.kind == Kind::section) {
                ours = same_name(p.name, kSection);
                if (ours) insert_at = i + 1;
            } else if (p.kind == Kind::entry && ours) {
                keys[folded(p.name)] = i;
                insert_at = i + 1;
            }
        }
    }

    std::size_t find(std::string_view key) const {
        const auto it = keys.find(folded(key));
        return it == keys.end() ? std::string::npos : it->second;
    }

    std::size_t insertion_point() const { return insert_at; }

    void set(const std::string& key, const std::string& value) {
        const std::size_t at = find(key);
        if (at != std::string::npos) {
            // The key keeps the spelling and the indentation the file gives it.
            const std::string& old = lines[at].text;
            const std::size_t key_end = old.find('=');
            std::string head = old.substr(0, key_end);
            while (!head.empty() && is_blank_char(head.back())) head.pop_back();
            lines[at].text = head + "=" + encoded(value);
            return;
        }
        std::size_t insert = insertion_point();
        if (insert == std::string::npos) {
            if (!lines.empty() && lines.back().end.empty()) lines.back().end = "\n";
            if (!lines.empty() && !trimmed(lines.back().text).empty()) lines.push_back({"", "\n"});
            lines.push_back({"[program]", "\n"});
            insert = lines.size();
        }
        if (insert > 0 && lines[insert - 1].end.empty()) lines[insert - 1].end = "\n";
        std::string entry = key;
        entry.append("=").append(encoded(value));
        lines.insert(lines.begin() + std::ptrdiff_t(insert), Line{std::move(entry), "\n"});
        index();
    }

    std::string text() const {
        std::string data(byte_order_mark ? kByteOrderMark : std::string_view());
        for (const Line& line : lines) {
            data += line.text;
            data += line.end;
        }
        return data;
    }
};

void IniStore::clear() {
    impl_->lines.clear();
    impl_->byte_order_mark = false;
    impl_->complete = true;  // nothing of the file is written back
    impl_->index();
}

IniStore::IniStore(std::string path) : path_(std::move(path)), impl_(std::make_unique<Impl>()) {
    impl_->content = readable_text(path_);
    impl_->complete = !larger_than_read(path_);
    std::string_view data = impl_->content;
    if (data.starts_with(kByteOrderMark)) {
        impl_->byte_order_mark = true;
        data.remove_prefix(kByteOrderMark.size());
    }
    impl_->lines = split_lines(data);
    impl_->index();
}

bool IniStore::complete() const { return impl_->complete; }

const std::string& IniStore::content() const { return impl_->content; }

std::string IniStore::current_content(const std::string& path) { return readable_text(path); }

IniStore::~IniStore() = default;

std::optional<std::string> IniStore::text(const std::string& key) const {
    const std::size_t at = impl_->find(key);
    if (at == std::string::npos) return std::nullopt;
    return std::string(parse_line(impl_->lines[at].text).value);
}

std::optional<bool> IniStore::boolean(const std::string& key) const {
    const auto value = text(key);
    if (!value) return std::nullopt;
    const auto number = parse_whole(*value);
    if (!number) return std::nullopt;
    return *number != 0;
}

std::optional<double> IniStore::decimal(const std::string& key) const {
    const auto value = text(key);
    if (!value) return std::nullopt;
    return parse_decimal(*value);
}

void IniStore::set_text(const std::string& key, const std::string& value) {
    check_single_line(key, value);
    impl_->set(key, value);
}

void IniStore::set_boolean(const std::string& key, bool value) { set_text(key, value ? "1" : "0"); }

void IniStore::set_decimal(const std::string& key, double value) {
    set_text(key, format_general(value));
}

void IniStore::remove(const std::string& key) {
    // A key may stand more than once in the section; reading takes its last line, so every
    // one of them goes, or an earlier value would come back.
    for (std::size_t at = impl_->find(key); at != std::string::npos; at = impl_->find(key)) {
        // An unterminated last line keeps the file without a final line break as it was.
        if (at + 1 == impl_->lines.size() && at > 0 && impl_->lines[at].end.empty())
            impl_->lines[at - 1].end.clear();
        impl_->lines.erase(impl_->lines.begin() + std::ptrdiff_t(at));
        impl_->index();
    }
}

void IniStore::save() {
    if (!impl_->complete) {
        fail(path_, "it is larger than 1 MiB, more than Kerfplanner reads of a settings file; "
                    "writing it would lose its end, so it is left as it is");
    }
    const std::string data = impl_->text();

    // A settings file that is a link (a dotfile kept elsewhere) stays a link: the new
    // file replaces the file it points to.
    fs::path target = path_;
    std::error_code ec;
    if (fs::is_symlink(target, ec)) {
        const fs::path resolved = fs::weakly_canonical(target, ec);
        if (!ec) target = resolved;
    }

    // Only a plain file is replaced: a folder, a pipe or a device under the name is
    // something else's. Renaming over a read-only file would quietly undo the user's
    // protection.
    const auto status = fs::symlink_status(target, ec);
    if (fs::exists(status)) {
        if (fs::is_directory(status)) fail(path_, "it is a folder");
        if (!fs::is_regular_file(status)) fail(path_, "it is not a plain file");
        if (::access(target.c_str(), W_OK) != 0) fail(path_, reason(errno));
    }

    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    if (!fs::is_directory(folder, ec)) fail(path_, "the folder " + folder.string() + " is missing");

    // The new content goes into a file of its own beside the target and replaces the
    // target in one rename: a failure at any point leaves the old file as it was.
    std::random_device random;
    int fd = -1;
    fs::path temp;
    for (int attempt = 0; attempt < 20 && fd < 0; ++attempt) {
        temp = target;
        temp += ".tmp-" + std::to_string(random());
        // O_EXCL: never reuse an existing name.
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) fail(path_, reason(errno));
    }
    if (fd < 0) fail(path_, "no free name for a temporary file");

    const auto abandon = [&](int error) {
        if (fd >= 0) ::close(fd);
        ::unlink(temp.c_str());
        fail(path_, reason(error));
    };
    for (std::size_t done = 0; done < data.size();) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) abandon(errno);
        if (n == 0) abandon(ENOSPC);
        done += std::size_t(n);
    }
    if (::fsync(fd) != 0) abandon(errno);

    // Keep the permissions the user gave the old file.
    struct stat old {};
    if (::stat(target.c_str(), &old) == 0) ::fchmod(fd, old.st_mode & 07777);
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0) abandon(errno);
    if (::rename(temp.c_str(), target.c_str()) != 0) abandon(errno);
    impl_->content = data;
}

}  // namespace kerf
