#include <cstdio>

#include "engine/engine.h"

int main() {
    citydrive::Engine engine;
    engine.StepFrames(10);
    std::puts("citydrive: engine ran 10 frames");
    return 0;
}
