#pragma once
// Tests reach a window's controls by the object names the window gives them, never through its
// members: Find<QLineEdit>(window, "CamX").

#include <gtest/gtest.h>

#include <QList>
#include <QObject>
#include <QWidget>

#include <stdexcept>
#include <string>

namespace arbolith::testing {

// The one control of window named name, of type W. A missing, doubled or differently typed
// control fails the test and ends it (the exception is caught by the test runner).
template <class W> W* Find(const QWidget* window, const char* name) {
    std::string problem;
    W* control = nullptr;
    if (!window) {
        problem = "no window to look in";
    } else {
        const QList<QObject*> named = window->findChildren<QObject*>(QString::fromUtf8(name));
        if (named.isEmpty()) {
            problem = "no control";
        } else if (named.size() > 1) {
            problem = std::to_string(named.size()) + " controls";
        } else if (!(control = qobject_cast<W*>(named.front()))) {
            problem = std::string("a ") + named.front()->metaObject()->className() + ", not a " +
                      W::staticMetaObject.className() + ",";
        }
    }
    if (!problem.empty()) {
        const std::string where =
            window ? window->objectName().toStdString() : std::string("(none)");
        const std::string message = problem + " named \"" + name + "\" in window \"" + where + "\"";
        ADD_FAILURE() << message;
        throw std::logic_error(message);
    }
    return control;
}

template <class W> W* Find(const QWidget& window, const char* name) {
    return Find<W>(&window, name);
}

} // namespace arbolith::testing
