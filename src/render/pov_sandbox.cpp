#include "render/pov_sandbox.h"

#include <filesystem>

namespace arbolith {

namespace fs = std::filesystem;

std::vector<std::string> BubblewrapArguments(const SandboxView& view, const std::string& program,
                                             const std::vector<std::string>& arguments) {
    // Namespaces first: no network, no shared IPC or process ids, and a session of its own so
    // that nothing inside can push keystrokes into the terminal.
    std::vector<std::string> a = {"--unshare-all", "--new-session"};
    if (view.dieWithParent) a.push_back("--die-with-parent");
    for (const SystemEntry& entry : view.system) {
        if (entry.linkTarget.empty()) {
            a.insert(a.end(), {"--ro-bind", entry.path, entry.path});
        } else {
            a.insert(a.end(), {"--symlink", entry.linkTarget, entry.path});
        }
    }
    a.insert(a.end(), {"--proc", "/proc", "--dev", "/dev", "--tmpfs", "/tmp"});
    // Bind mounts are made in this order: the program's folders come after the private /tmp
    // (they may live below it), then the private folder (a read-only folder may hold it), the
    // read-only folders inside it again, the single files and the writable outputs last so
    // that nothing can cover them.
    const auto within = [&](const std::string& path) {
        const std::string& f = view.privateFolder;
        return !f.empty() && path.size() > f.size() && path.compare(0, f.size(), f) == 0 &&
               path[f.size()] == '/';
    };
    for (const std::string& folder : view.readOnlyFolders) {
        a.insert(a.end(), {"--ro-bind-try", folder, folder});
    }
    if (!view.privateFolder.empty()) {
        a.insert(a.end(), {"--tmpfs", view.privateFolder});
        for (const std::string& folder : view.readOnlyFolders) {
            if (within(folder)) a.insert(a.end(), {"--ro-bind-try", folder, folder});
        }
    }
    for (const std::string& file : view.readOnlyFiles) a.insert(a.end(), {"--ro-bind", file, file});
    if (!view.displaySocket.empty()) {
        a.insert(a.end(), {"--ro-bind", view.displaySocket, view.displaySocket});
        if (!view.displayAuthority.empty()) {
            a.insert(a.end(), {"--ro-bind", view.displayAuthority, view.displayAuthority});
        }
    }
    for (const std::string& file : view.writableFiles) a.insert(a.end(), {"--bind", file, file});
    for (const std::string& file : view.discardedFiles)
        a.insert(a.end(), {"--dev-bind", "/dev/null", file});
    // The folders made above to hold those mounts (the user's home among them) take no new
    // files: a script cannot even leave a start-up file in a phantom home.
    a.insert(a.end(), {"--remount-ro", "/"});
    if (!view.workingFolder.empty()) a.insert(a.end(), {"--chdir", view.workingFolder});
    a.push_back("--");
    a.push_back(program);
    a.insert(a.end(), arguments.begin(), arguments.end());
    return a;
}

std::vector<SystemEntry> SystemFolders(const std::string& root) {
    std::vector<SystemEntry> entries;
    const fs::path base(root);
    for (const char* name : {"/usr", "/bin", "/sbin", "/lib", "/lib32", "/lib64", "/libx32",
                             "/etc/alternatives", "/etc/ld.so.cache", "/etc/povray"}) {
        const fs::path host = base / (name + 1);
        std::error_code ec;
        const fs::file_status status = fs::symlink_status(host, ec);
        if (ec || !fs::exists(status)) continue;
        if (fs::is_symlink(status)) {
            const fs::path target = fs::read_symlink(host, ec);
            if (!ec) entries.push_back({name, target.string()});
        } else {
            entries.push_back({name, ""});
        }
    }
    return entries;
}

std::string LocalDisplaySocket(const std::string& display) {
    const std::size_t colon = display.rfind(':');
    if (colon == std::string::npos) return {};
    const std::string host = display.substr(0, colon);
    if (!host.empty() && host != "unix") return {};
    const std::string rest = display.substr(colon + 1);
    const std::size_t digits = rest.find_first_not_of("0123456789");
    const std::string number = rest.substr(0, digits);
    if (number.empty() || (digits != std::string::npos && rest[digits] != '.')) return {};
    return "/tmp/.X11-unix/X" + number;
}

} // namespace arbolith
