/*
 * Registers the runtime's classes before GoogleTest runs the selected tests.
 */
#include <gtest/gtest.h>
#include "runtime/ClassInfo.h"

int main(int argc, char** argv) {
    ClassRegistration::runAll();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
