// A stand-in for the game in the script-tool link tests: started by the tool the way the
// game is, it takes the request from the link, loads the scene script the game's way,
// reports the file, then every command along the next links, and finishes the run.
//   fake_game SCRIPT_TOOL_EXECUTE --data DIR [--pause-ms N] [--exit-code N] [--done FILE]
// --pause-ms waits between commands; --done writes the number of commands reported once
// the run is over.
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "file/file.h"
#include "script/adv_script_file.h"
#include "script/script_tool_link_shm.h"

int main(int argc, char** argv) {
    std::string data, done;
    int pauseMs = 0, exitCode = 0;
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--data") data = argv[i + 1];
        if (option == "--pause-ms") pauseMs = std::atoi(argv[i + 1]);
        if (option == "--exit-code") exitCode = std::atoi(argv[i + 1]);
        if (option == "--done") done = argv[i + 1];
    }
    if (!data.empty() && ::chdir(data.c_str()) != 0) return 100;

    CScriptToolLink link;
    if (!link.Start(argc > 1 ? argv[1] : "")) return 101;
    const std::string path = link.GetRequestedScene();
    std::vector<uint8_t> bytes;
    std::vector<CAdvCommand> records;
    if (LoadFileBytes(path, bytes)) ReadAdvScript(bytes.data(), bytes.size(), records);
    std::map<uint32_t, const CAdvCommand*> byId;
    for (const CAdvCommand& record : records) byId[record.id] = &record;

    link.ReportSceneFile(path);
    link.ReportSceneCommand(1);
    int reported = 0;
    for (uint32_t id = kAdvStartId; byId.count(id) && reported < 100000; id = byId[id]->next) {
        link.ReportSceneCommand(int32_t(id));
        ++reported;
        if (pauseMs) std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
    }
    link.Finish();
    if (!done.empty()) std::ofstream(done) << reported << "\n";
    return exitCode;
}
