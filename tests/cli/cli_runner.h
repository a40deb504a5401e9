#pragma once
// Runs the real arbolith-cli binary and captures what it printed.

#include <string>
#include <vector>

namespace arbolith::testing {

struct CliResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs arbolith-cli with the words (no shell); extraEnv entries are "NAME=value". With a
// fileSizeLimit (bytes), a write beyond it fails as on a full disk.
CliResult RunCli(const std::vector<std::string>& words,
                 const std::vector<std::string>& extraEnv = {}, long fileSizeLimit = 0);

// A scene file whose camera flies between two points over frames 1 to 10 (flight path
// "CamPath"), on an empty flat terrain, rendered at width x height.
std::string FlightSceneText(int width, int height);

} // namespace arbolith::testing
