/*
 * Builds the demo data into a fresh folder and swaps it in only when everything succeeded. Run
 * clears loose.new and loose.work, runs the _Plan steps, then runs m_Jobs, m_LateJobs and m_Checks
 * one list after another, optionally packs, and finally replaces the loose folder. Jobs of one
 * list run in parallel, so _Error takes m_Lock.
 */
#include "demo_build.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "file/pack_format.h"
#include "file/pack_writer.h"

namespace fs = std::filesystem;

namespace {

bool WriteHostFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::error_code error;
    // Missing parent folders are created first; the result reflects only the write.
    fs::create_directories(path.parent_path(), error);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

bool ReadHostFile(const fs::path& path, std::vector<uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// Every regular file below root, as sorted relative paths with '/'.
std::vector<std::string> ListFiles(const fs::path& root) {
    std::vector<std::string> names;
    std::error_code error;
    for (fs::recursive_directory_iterator it(root, error), end; !error && it != end;
         it.increment(error))
        if (it->is_regular_file()) names.push_back(fs::relative(it->path(), root).generic_string());
    // Sorted so the packed output is built in the same order on each run.
    std::sort(names.begin(), names.end());
    return names;
}

bool ReplaceFolder(const fs::path& fresh, const fs::path& target) {
    std::error_code error;
    // The old folder is removed before the rename; the result is false when the rename fails.
    fs::remove_all(target, error);
    fs::rename(fresh, target, error);
    return !error;
}

}  // namespace

uint32_t DemoNameHash(const std::string& text) {
    // 32-bit FNV-1a: each byte is XORed in, then the hash is multiplied by the prime.
    uint32_t h = 2166136261u;
    for (unsigned char c : text) h = (h ^ c) * 16777619u;
    return h;
}

CDemoBuild::CDemoBuild(SDemoOptions options) : m_Options(std::move(options)) {
    // Both side folders sit next to the loose folder: data gives data.new and data.work.
    m_Out = m_Options.loose + ".new";
    m_Work = m_Options.loose + ".work";
}

bool CDemoBuild::Run() {
    std::error_code error;
    fs::remove_all(m_Out, error);
    fs::remove_all(m_Work, error);
    fs::create_directories(m_Out, error);
    fs::create_directories(m_Work, error);
    if (error) return _Error(m_Out + ": " + error.message());
    // The planning steps run in order, and the first failure stops the build before any job runs.
    if (!_PlanInventory() || !_PlanAssets() || !_PlanScripts() || !_PlanLists() || !_PlanMovie())
        return false;
    // Each list finishes before the next starts; on any failure the loose folder is left untouched
    // because the swap below is never reached.
    if (!_RunJobs(m_Jobs) || !_RunJobs(m_LateJobs) || !_RunJobs(m_Checks)) return false;
    if (!m_Options.packed.empty() && !_Pack()) return false;
    fs::remove_all(m_Work, error);
    if (!ReplaceFolder(m_Out, m_Options.loose))
        return _Error("cannot move the data into " + m_Options.loose);
    return true;
}

bool CDemoBuild::_RunJobs(std::vector<Job>& jobs) {
    std::atomic<size_t> next{0};
    std::atomic<bool> ok{true};
    const auto worker = [&] {
        // next++ hands out each index once across threads; a failing job clears ok, but the
        // remaining jobs still run.
        for (size_t i; (i = next++) < jobs.size();)
            if (!jobs[i]()) ok = false;
    };
    std::vector<std::thread> threads;
    // The calling thread is one of the workers, so jobs = 4 starts three threads and jobs of 1 or
    // less starts none.
    for (int t = 1; t < std::max(1, m_Options.jobs); ++t) threads.emplace_back(worker);
    worker();
    for (std::thread& t : threads) t.join();
    return ok;
}

bool CDemoBuild::_Write(const std::string& gameName, const std::vector<uint8_t>& bytes) {
    std::string relative = gameName;
    std::replace(relative.begin(), relative.end(), '\\', '/');
    if (!WriteHostFile(fs::path(m_Out) / relative, bytes))
        return _Error("cannot write " + relative);
    return true;
}

bool CDemoBuild::_Error(const std::string& message) {
    // Workers may call this at the same time, so the print and m_Errors share one lock.
    std::lock_guard<std::mutex> hold(m_Lock);
    std::fprintf(stderr, "korvane-demo: %s\n", message.c_str());
    m_Errors.push_back(message);
    return false;
}

std::string CDemoBuild::_WorkFile(const std::string& name) const {
    std::string flat = name;
    // Both separators become '_', so bg\a.bmp is the file bg_a.bmp in the work folder.
    std::replace(flat.begin(), flat.end(), '\\', '_');
    std::replace(flat.begin(), flat.end(), '/', '_');
    return (fs::path(m_Work) / flat).string();
}

bool CDemoBuild::_ReadSource(const std::string& relative, std::string& text) {
    std::vector<uint8_t> bytes;
    if (!ReadHostFile(fs::path(m_Options.source) / relative, bytes))
        return _Error(m_Options.source + "/" + relative + ": cannot read");
    text.assign(bytes.begin(), bytes.end());
    return true;
}

// The packed form: one archive per top folder, the movie and the system sounds as single
// packed files (the game looks for those before the archives).
bool CDemoBuild::_Pack() {
    const fs::path fresh = m_Options.packed + ".new";
    std::error_code error;
    fs::remove_all(fresh, error);
    fs::create_directories(fresh, error);
    std::map<std::string, std::vector<SPackInput>> archives;
    for (const std::string& relative : ListFiles(m_Out)) {
        std::vector<uint8_t> data;
        if (!ReadHostFile(fs::path(m_Out) / relative, data))
            return _Error("cannot read " + relative);
        const size_t slash = relative.find('/');
        // Top-level files and names starting with se/se_23 become single packed files, placed in
        // the same relative folder under their packed name.
        const bool system = relative.rfind("se/se_23", 0) == 0;
        if (slash == std::string::npos || system) {
            const fs::path loose = fs::path(relative);
            std::vector<uint8_t> packed;
            std::string why;
            if (!BuildSinglePackedFile(loose.filename().string(), data, packed, &why))
                return _Error(why);
            const fs::path out =
                fresh / loose.parent_path() / SinglePackedFileName(loose.filename().string());
            if (!WriteHostFile(out, packed)) return _Error("cannot write " + out.string());
            continue;
        }
        SPackInput input;
        // Other files go into the archive of their top folder, named below it with '\': bg/a/b.bmp
        // is entry a\b.bmp of bg.pak.
        input.name = relative.substr(slash + 1);
        std::replace(input.name.begin(), input.name.end(), '/', '\\');
        input.data = std::move(data);
        archives[relative.substr(0, slash)].push_back(std::move(input));
    }
    // The map yields the archives in folder name order.
    for (auto& [folder, files] : archives) {
        std::vector<uint8_t> archive;
        std::string why;
        if (!BuildPackArchive(files, archive, &why)) return _Error(folder + ": " + why);
        if (!WriteHostFile(fresh / (folder + ".pak"), archive))
            return _Error("cannot write " + folder + ".pak");
    }
    // As with the loose folder, the old packed folder is replaced only after every archive was
    // written.
    if (!ReplaceFolder(fresh, m_Options.packed))
        return _Error("cannot move the packed data into place");
    return true;
}
