// What the game tells an external script-authoring tool and asks of it while the tool
// runs the game on one script. The play scene and the translators see only this; the
// shared-memory implementation lives beside it. Every report is a no-op while the link
// is not active.
#pragma once

#include <cstdint>
#include <string>

class IScriptToolLink {
public:
    virtual ~IScriptToolLink() = default;

    // True when the tool started the game and the shared block could be reached.
    virtual bool IsActive() const = 0;

    // What the tool asked for: the scene script to run, the flow script to run, and which
    // of the two (0 = the scene script, anything else = the flow). Empty or 0 when inactive.
    virtual std::string GetRequestedScene() const = 0;
    virtual std::string GetRequestedFlow() const = 0;
    virtual int32_t GetRunMode() const = 0;

    // Reports of what the game loaded and is executing; the file first, then the id.
    virtual void ReportSceneFile(const std::string& path) = 0;
    virtual void ReportSceneCommand(int32_t id) = 0;
    virtual void ReportFlowFile(const std::string& path) = 0;
    virtual void ReportFlowCommand(int32_t id) = 0;

    // The run is over: the tool may stop following.
    virtual void Finish() = 0;
};
