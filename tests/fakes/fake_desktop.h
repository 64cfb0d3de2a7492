// Recorders for the desktop services and the sound device.
#pragma once

#include <string>
#include <vector>

#include "platform/desktop.h"
#include "platform/sound_device.h"

namespace tw::fakes {

// Records message boxes and opened pages instead of showing them. Through the public fields a test
// sets the screen, the folders and a second instance, and reads what happened.
class FakeDesktop final : public platform::Desktop {
public:
    struct Box {
        std::string Title;
        std::string Text;
    };

    void MessageBox(const std::string &title, const std::string &text) override {
        boxes.push_back({title, text});
    }
    void OpenWebPage(const std::string &url) override { webPages.push_back(url); }
    // The lock is granted unless the test sets anotherInstance.
    bool AcquireInstanceLock() override { return !anotherInstance; }
    platform::ScreenSize Screen() const override { return screen; }
    std::string ProgramFolder() const override { return programFolder; }
    std::string StateFolder() const override { return stateFolder; }
    std::string ConfigFolder() const override { return configFolder; }
    // Unwinds to the test fixture, which checks that it happened.
    [[noreturn]] void Terminate(int exitCode) override {
        ++terminations;
        // Code that reaches Terminate must be run inside a catch of TerminateRequest, as the fuzz
        // harnesses do.
        throw platform::TerminateRequest{exitCode};
    }

    std::vector<Box> boxes;
    std::vector<std::string> webPages;
    bool anotherInstance = false;
    platform::ScreenSize screen;
    // A test that needs real files sets its own folders, as the records harness sets stateFolder
    // to a scratch folder.
    std::string programFolder = "/nonexistent/bin";
    std::string stateFolder = "/nonexistent/state";
    std::string configFolder = "/nonexistent/config";
    int terminations = 0;
};

// Every call is recorded, even while the device is marked unavailable; in that case Play returns
// false.
class FakeSoundDevice final : public platform::SoundDevice {
public:
    struct Call {
        std::string What;  // "play", "loop", "stop", "volume"
        std::string Path;
        // Filled only for volume calls, in hundredths of a decibel; it is zero for the other
        // calls.
        int Volume = 0;
    };

    bool Available() const override { return available; }
    bool Play(const std::string &path, bool loop) override {
        calls.push_back({loop ? "loop" : "play", path, 0});
        return available;
    }
    void Stop() override { calls.push_back({"stop", {}, 0}); }
    void SetVolume(int hundredthsOfDecibel) override {
        calls.push_back({"volume", {}, hundredthsOfDecibel});
    }

    bool available = true;
    std::vector<Call> calls;
};

}  // namespace tw::fakes
