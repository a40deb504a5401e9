/*
 * Records every command as the program followed by its arguments, then replies with the queued
 * answers in first-in, first-out order. Once the queue is empty, each further call gets a started,
 * exit-0 result with empty output.
 */
#include "fake_runner.h"

namespace arbolith::testing {

CommandResult FakeRunner::Run(const std::string& program,
                              const std::vector<std::string>& arguments) {
    std::vector<std::string> call = {program};
    call.insert(call.end(), arguments.begin(), arguments.end());
    calls.push_back(call);
    if (answers.empty()) return Output("");
    CommandResult result = answers.front();
    answers.pop_front();
    return result;
}

CommandResult FakeRunner::Output(const std::string& out, int exitCode, const std::string& err) {
    CommandResult result;
    result.started = true;
    result.exitCode = exitCode;
    result.out = out;
    result.err = err;
    return result;
}

} // namespace arbolith::testing
