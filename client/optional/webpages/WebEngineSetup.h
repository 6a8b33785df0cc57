#pragma once

// What the embedded browser needs before the application object exists: shared OpenGL
// contexts, and run as root (CI) Chromium's sandbox off and software rendering. Starts no
// browser; harmless when the web pages are switched off.
namespace WebEngineSetup {
void prepareBeforeApplication();
}
