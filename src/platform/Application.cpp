/*
 * Forwards the frame rate and quit requests to the settings held by the current Engine, and fixes
 * the platform at compile time. Quit only raises a flag, which quitRequested reads back.
 */
#include "platform/Application.h"

#include "platform/core/Engine.h"

namespace engine {

int Application::targetFrameRate() { return Engine::Current().application().targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { Engine::Current().application().targetFrameRate = fps; }
void Application::Quit() { Engine::Current().application().quitRequested = true; }
bool Application::quitRequested() { return Engine::Current().application().quitRequested; }

// The iPhone test must precede the plain __APPLE__ one, since both systems define that macro.
RuntimePlatform Application::platform() {
#if defined(__ANDROID__)
    return RuntimePlatform::Android;
#elif defined(__APPLE__) && defined(TARGET_OS_IPHONE) && TARGET_OS_IPHONE
    return RuntimePlatform::IPhonePlayer;
#elif defined(__APPLE__)
    return RuntimePlatform::OSXPlayer;
#elif defined(_WIN32)
    return RuntimePlatform::WindowsPlayer;
#else
    return RuntimePlatform::LinuxPlayer;
#endif
}

}  // namespace engine
