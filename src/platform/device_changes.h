#pragma once

// The system's word that a device came or went, as each desktop platform file hears it, for what
// the desktops share (platform_desktop.cpp): a game pad plugged in or pulled out.

// Starts listening, once SDL's video has started.
void listenForDeviceChanges();
void stopListeningForDeviceChanges();

// Whether the system has told of a device that came or went since the last question.
bool devicesChanged();
