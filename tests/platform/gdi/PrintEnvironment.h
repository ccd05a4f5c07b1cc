// What a printing test depends on, set for the test alone: a home folder, a configuration folder
// (where the Windows profile lives), a temporary folder, a folder of stand-in programs first on
// PATH, and the locale. Everything goes back as it was afterwards. Also reads PDFs back with the
// poppler tools.
#pragma once

#include "kernel/ChildProcess.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

class PrintEnvironment {
public:
    PrintEnvironment() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tavrin-print-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            return;
        root_ = pattern;
        for (const char* name :
             {"HOME", "XDG_CONFIG_HOME", "TMPDIR", "PATH", "LC_ALL", "LC_PAPER", "LANG"}) {
            const char* value = std::getenv(name);
            saved_[name] = value ? std::optional<std::string>(value) : std::nullopt;
        }
        for (const char* folder : {"home", "config", "tmp", "bin"})
            std::filesystem::create_directories(root_ / folder);
        Set("HOME", Path("home"));
        Set("XDG_CONFIG_HOME", Path("config"));
        Set("TMPDIR", Path("tmp"));
        Set("PATH", Path("bin") + ":" + saved_["PATH"].value_or("/usr/bin:/bin"));
        SetLocale("C");
    }
    ~PrintEnvironment() {
        for (const auto& [name, value] : saved_) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        std::error_code ignored;
        if (!root_.empty())
            std::filesystem::remove_all(root_, ignored);
    }
    PrintEnvironment(const PrintEnvironment&) = delete;
    PrintEnvironment& operator=(const PrintEnvironment&) = delete;

    bool Ok() const { return !root_.empty(); }
    // A path under the test's own folder.
    std::string Path(const std::string& relative) const { return (root_ / relative).string(); }
    std::string Home() const { return Path("home"); }
    std::string WinIni() const { return Path("config/tavrin/win.ini"); }

    void SetLocale(const char* locale) {
        Set("LC_ALL", locale);
        unsetenv("LC_PAPER");
        unsetenv("LANG");
    }
    // Only the stand-ins: the system's own programs are out of reach.
    void HideSystemPrograms() { Set("PATH", Path("bin")); }

    // Writes the Windows profile as it is on disk.
    void WriteProfile(const std::string& text) const {
        std::filesystem::create_directories(Path("config/tavrin"));
        std::ofstream(WinIni(), std::ios::binary) << text;
    }
    // A stand-in program of the print system: a shell script with `body`.
    void StandIn(const std::string& name, const std::string& body) const {
        std::string path = Path("bin/" + name);
        std::ofstream(path) << "#!/bin/sh\n" << body;
        chmod(path.c_str(), 0755);
    }
    // A stand-in `lp` that keeps its arguments (each ended by a zero byte) and a copy of the file
    // it was given, then answers as `lp` does.
    void RecordingLp() const {
        StandIn("lp", "printf '%s\\0' \"$@\" > '" + Path("lp-arguments") +
                          "'\nfor last; do :; done\ncp \"$last\" '" + Path("lp-file.pdf") +
                          "'\necho \"request id is queue-1 (1 file(s))\"\n");
    }
    std::vector<std::string> LpArguments() const {
        std::string bytes = Read(Path("lp-arguments"));
        std::vector<std::string> arguments;
        for (size_t start = 0, end; (end = bytes.find('\0', start)) != std::string::npos;
             start = end + 1)
            arguments.push_back(bytes.substr(start, end - start));
        return arguments;
    }

    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    // The PDF's pages as pdftotext reads them, each a list of its lines (blank lines at the end
    // of a page left out).
    std::vector<std::vector<std::string>> PdfPages(const std::string& pdf) const {
        std::string text = ChildProcess::Run({Tool("pdftotext"), "-q", pdf, "-"}, 30000).output;
        std::vector<std::vector<std::string>> pages;
        for (size_t start = 0, end; (end = text.find('\f', start)) != std::string::npos;
             start = end + 1) {
            std::vector<std::string> lines;
            std::istringstream page(text.substr(start, end - start));
            for (std::string line; std::getline(page, line);)
                lines.push_back(line);
            while (!lines.empty() && lines.back().empty())
                lines.pop_back();
            pages.push_back(lines);
        }
        return pages;
    }
    // A field of pdfinfo's report ("Pages", "Page size", "Title").
    std::string PdfInfo(const std::string& pdf, const std::string& field) const {
        std::string report = "\n" + ChildProcess::Run({Tool("pdfinfo"), pdf}, 30000).output;
        size_t at = report.find("\n" + field + ":");
        if (at == std::string::npos)
            return "";
        size_t value = report.find_first_not_of(' ', at + field.size() + 2);
        return report.substr(value, report.find('\n', value) - value);
    }

private:
    // A program on the PATH the test started with.
    std::string Tool(const std::string& name) const {
        std::istringstream folders(saved_.at("PATH").value_or("/usr/bin:/bin"));
        for (std::string folder; std::getline(folders, folder, ':');)
            if (access((folder + "/" + name).c_str(), X_OK) == 0)
                return folder + "/" + name;
        return name;
    }
    static void Set(const char* name, const std::string& value) { setenv(name, value.c_str(), 1); }

    std::filesystem::path root_;
    std::map<std::string, std::optional<std::string>> saved_;
};
