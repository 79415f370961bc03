// The interfaces through which a script store runs its commands: a factory hands out
// the translator for a command kind, the translator carries one command out and says
// how the walk goes on.
#pragma once

#include <cstdint>

class CAdvCommand;

// Step results a translator returns.
enum AdvStepResult : int {
    kAdvStepYield = 1,     // finished; move to next and stop for this frame
    kAdvStepContinue = 2,  // finished; move to next and run it at once
    kAdvStepWait = 3,      // not finished; run it again on the next call (any other value too)
    kAdvStepJumped = 4,    // the translator moved the position itself; run the new command at once
};

class IAdvTranslator {
public:
    virtual int Execute(const CAdvCommand& command) = 0;
    virtual ~IAdvTranslator() = default;
};

class IAdvTranslatorFactory {
public:
    // The translator for a command kind, or null when the kind has none.
    virtual IAdvTranslator* Create(int32_t kind) = 0;
    // Gives back a translator that Create handed out.
    virtual void Release(IAdvTranslator* translator) = 0;
    virtual ~IAdvTranslatorFactory() = default;
};
