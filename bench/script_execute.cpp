// CAdvCommandControl::Execute per command on short and long scripts: lookups go through
// the id index, so the time per command should not grow with the script.
#include <benchmark/benchmark.h>

#include "script/adv_command_control.h"

namespace {

// Trivial commands: the translator does nothing and finishes with a fixed result.
class FixedTranslator : public IAdvTranslator {
public:
    explicit FixedTranslator(int result) : m_Result(result) {}
    int Execute(const CAdvCommand&) override { return m_Result; }

private:
    int m_Result;
};

class FixedFactory : public IAdvTranslatorFactory {
public:
    explicit FixedFactory(int result) : m_Translator(result) {}
    IAdvTranslator* Create(int32_t) override { return &m_Translator; }
    void Release(IAdvTranslator*) override {}

private:
    FixedTranslator m_Translator;
};

// A start marker and count commands in a chain, ids 3, 4, ... in list order.
void Build(CAdvCommandControl& control, int count) {
    CAdvCommand record;
    record.id = kAdvStartId;
    record.next = 3;
    control.Add(record);
    for (int i = 0; i < count; ++i) {
        record.id = uint32_t(3 + i);
        record.next = i + 1 < count ? record.id + 1 : kAdvNoId;
        record.kind = 2;
        control.Add(record);
    }
}

// One command per call (result 1), as a scene script runs its messages.
void BM_ExecuteYielding(benchmark::State& state) {
    FixedFactory factory(kAdvStepYield);
    CAdvCommandControl control(&factory);
    Build(control, int(state.range(0)));
    control.Jump(kAdvStartId);
    uint32_t lastId = 0;
    for (auto _ : state) {
        if (!control.Execute(lastId)) control.Jump(kAdvStartId);
        benchmark::DoNotOptimize(lastId);
    }
    state.SetItemsProcessed(state.iterations());
}

// The whole script in one call (result 2), as a flow script runs its bookkeeping.
void BM_ExecuteContinuing(benchmark::State& state) {
    FixedFactory factory(kAdvStepContinue);
    CAdvCommandControl control(&factory);
    const int count = int(state.range(0));
    Build(control, count);
    uint32_t lastId = 0;
    for (auto _ : state) {
        control.Jump(kAdvStartId);
        control.Execute(lastId);
        benchmark::DoNotOptimize(lastId);
    }
    state.SetItemsProcessed(state.iterations() * count);
}

}  // namespace

BENCHMARK(BM_ExecuteYielding)->Arg(1000)->Arg(100000);
BENCHMARK(BM_ExecuteContinuing)->Arg(1000)->Arg(100000);
BENCHMARK_MAIN();
