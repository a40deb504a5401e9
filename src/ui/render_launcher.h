#pragma once
// Starts POV-Ray for the desktop program and notices, without blocking, when each render ends.
// POV-Ray's messages go to a log file beside the image, so a render keeps running (and keeps a
// place to write to) when the program closes before it.

#include "render/pov_launcher.h"

#include <QObject>

#include <functional>
#include <string>

class QProcess;

namespace arbolith {

struct RenderEnded {
    std::string imagePath;
    std::string logPath;
    bool succeeded = false; // exit status 0 and the image is there
    std::string errorLines; // POV-Ray's error lines when it failed
};

class RenderLauncher : public QObject, public ProcessLauncher {
    Q_OBJECT
  public:
    explicit RenderLauncher(QObject* parent = nullptr) : QObject(parent) {}
    ~RenderLauncher() override;

    // The image and log of the next render started.
    void ExpectImage(const std::string& imagePath, const std::string& logPath);
    std::function<void(const RenderEnded&)> onEnded;

    bool Start(const std::string& program, const std::vector<std::string>& arguments,
               const std::string& workingFolder, std::string& error) override;

  private:
    std::string imagePath_;
    std::string logPath_;
};

// The lines of a POV-Ray log that explain a failure (errors and the lines around them), at most
// maxLines of them, from the end of the log.
std::string PovRayErrorLines(const std::string& log, int maxLines = 12);

} // namespace arbolith
