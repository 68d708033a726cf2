// The process entry of OrvanaUpdate: the crash-dump filter first, then every class of the
// program registered, then the application.
#include <cstdint>
#include <vector>
#include "runtime/ClassInfo.h"
#include "src/ApplicationMain.h"
#include "src/CrashDumpFilter.h"

// Ask dual-GPU drivers for the discrete processor. Nothing reads them on Linux; they are
// exported as the Windows build exports them.
extern "C" {
__attribute__((visibility("default"), used)) uint32_t NvOptimusEnablement = 1;
__attribute__((visibility("default"), used)) int32_t AmdPowerXpressRequestHighPerformance = 1;
}

int main(int argc, char** argv) {
    CrashDumpFilter::install();
    ClassRegistration::runAll();
    std::vector<String> args(argv, argv + argc);
    // The frame loop's result is the process's exit code.
    return ApplicationMain::main(args);
}
