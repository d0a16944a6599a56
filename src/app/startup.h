#pragma once

// The program's start-up, kept out of main() so that a test can run it.
namespace Startup {

// What comes before the application object: logging, when the working folder holds a "log"
// folder (it is never created), and the program's identity.
void prepare();

// The whole run: prepare(), the application object, the main window and the event loop. Returns
// the loop's result once the window and then the application object are gone.
int run(int& argc, char** argv);

} // namespace Startup
