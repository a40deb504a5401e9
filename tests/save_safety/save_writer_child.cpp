// The child process of the save-safety tests: runs one writer of the program.
//   save_writer_child WRITER FOLDER a|b   writes version a or b once
//   save_writer_child WRITER FOLDER loop  writes b, a, b, a ... until it is killed
//   save_writer_child WRITER FOLDER full  on a tiny file system of its own mounted over FOLDER:
//                                         writes a, fills the disk, then b must fail, be
//                                         reported and leave a as it was
//   save_writer_child WRITER FOLDER limit writes a, then b under a file size limit of half of a
//                                         (RLIMIT_FSIZE, SIGXFSZ ignored): b must fail, be
//                                         reported and leave a as it was
// Exit status 0 on success, 77 when no file system could be mounted here, 1 otherwise.

#include "save_writers.h"
#include "scripted_ui.h"
#include "test_files.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iostream>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

using arbolith::testing::FindSaveWriter;
using arbolith::testing::SaveWriter;
using arbolith::testing::ScriptedUi;

namespace {

bool WriteProcFile(const char* path, const std::string& text) {
    std::ofstream out(path);
    out << text;
    return static_cast<bool>(out.flush());
}

// A private mount namespace (a user namespace too when not root) with a small tmpfs on folder.
bool MountTinyFileSystem(const std::string& folder, std::string& reason) {
    const uid_t uid = ::getuid();
    const gid_t gid = ::getgid();
    if (uid == 0) {
        if (::unshare(CLONE_NEWNS) != 0) return reason = std::strerror(errno), false;
    } else {
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return reason = std::strerror(errno), false;
        WriteProcFile("/proc/self/setgroups", "deny");
        if (!WriteProcFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1\n") ||
            !WriteProcFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1\n"))
            return reason = "user namespace maps refused", false;
    }
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return reason = std::string("private mounts: ") + std::strerror(errno), false;
    if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=48m") != 0)
        return reason = std::string("tmpfs: ") + std::strerror(errno), false;
    return true;
}

// Fills the file system holding folder until a write fails.
void FillDisk(const std::string& folder) {
    std::FILE* file = std::fopen((folder + "/filler").c_str(), "wb");
    if (!file) return;
    static const char block[4096] = {};
    while (std::fwrite(block, 1, sizeof block, file) == sizeof block) {
    }
    std::fclose(file);
    // The last partial block may still fit a little; a second file takes that up too.
    file = std::fopen((folder + "/filler2").c_str(), "wb");
    if (file) {
        while (std::fwrite(block, 1, 1, file) == 1 && std::fflush(file) == 0) {
        }
        std::fclose(file);
    }
}

// Writes version b, which must fail with error and leave version a, already written, as it was.
int ExpectRefused(const SaveWriter& writer, const std::string& folder, const std::string& before,
                  int error, const std::function<bool(ScriptedUi&)>& writeB) {
    const std::string path = folder + "/" + writer.file;
    ScriptedUi failingUi;
    if (writeB(failingUi)) {
        std::cout << "the failing write reported success\n";
        return 1;
    }
    const auto messages = failingUi.Messages();
    const std::string reason = std::strerror(error);
    if (messages.empty() || messages.back().find(reason) == std::string::npos ||
        messages.back().find(path) == std::string::npos) {
        std::cout << "no report naming \"" << reason << "\" and the file; messages:";
        for (const auto& m : messages) std::cout << " [" << m << ']';
        std::cout << '\n';
        return 1;
    }
    if (arbolith::testing::ReadFileBytes(path) != before) {
        std::cout << "the previous file was changed\n";
        return 1;
    }
    return 0;
}

int FullDisk(const SaveWriter& writer, const std::string& folder) {
    std::string reason;
    if (!MountTinyFileSystem(folder, reason)) {
        std::cout << "cannot mount a small file system here: " << reason << '\n';
        return 77;
    }
    ScriptedUi ui;
    if (!writer.write(folder, false, ui)) {
        std::cout << "version a does not fit the small file system\n";
        return 1;
    }
    const std::string before = arbolith::testing::ReadFileBytes(folder + "/" + writer.file);
    FillDisk(folder);
    return ExpectRefused(writer, folder, before, ENOSPC, [&](ScriptedUi& failingUi) {
        return writer.write(folder, true, failingUi);
    });
}

// A file size limit makes writes past it fail with EFBIG, without privileges or a mount.
int SizeLimit(const SaveWriter& writer, const std::string& folder) {
    ScriptedUi ui;
    if (!writer.write(folder, false, ui)) {
        std::cout << "version a was not written\n";
        return 1;
    }
    const std::string before = arbolith::testing::ReadFileBytes(folder + "/" + writer.file);
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit unlimited{};
    if (before.size() < 2 || ::getrlimit(RLIMIT_FSIZE, &unlimited) != 0) return 1;
    return ExpectRefused(writer, folder, before, EFBIG, [&](ScriptedUi& failingUi) {
        rlimit limited = unlimited;
        limited.rlim_cur = before.size() / 2;
        ::setrlimit(RLIMIT_FSIZE, &limited);
        const bool written = writer.write(folder, true, failingUi);
        // The report of the outcome is written without the limit.
        ::setrlimit(RLIMIT_FSIZE, &unlimited);
        return written;
    });
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: save_writer_child WRITER FOLDER a|b|loop|full|limit\n";
        return 2;
    }
    const SaveWriter* writer = FindSaveWriter(argv[1]);
    const std::string folder = argv[2];
    const std::string mode = argv[3];
    if (!writer) {
        std::cerr << "unknown writer " << argv[1] << '\n';
        return 2;
    }
    if (mode == "full") return FullDisk(*writer, folder);
    if (mode == "limit") return SizeLimit(*writer, folder);
    if (mode == "loop") {
        for (bool versionB = true;; versionB = !versionB) {
            ScriptedUi ui;
            if (!writer->write(folder, versionB, ui)) return 1;
        }
    }
    ScriptedUi ui;
    return writer->write(folder, mode == "b", ui) ? 0 : 1;
}
