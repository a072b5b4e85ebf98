#pragma once

// The program's start-up and shutdown.
class ChronvaleApp {
public:
    static int run(int argc, char** argv);
};
