#pragma once
// The application: parses the command line, opens the window (or runs headless with a script),
// and drives the frame host until the run ends. Returns the process exit status.

int RunApp(int argc, char** argv);
