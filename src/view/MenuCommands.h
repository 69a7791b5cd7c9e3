#pragma once

#include <functional>
#include <map>

// The window's menu commands by their command id (kCmd...): the parts of the program that serve a
// command set its handler, the menus offer an item only while it has one, and a chosen item, a
// shortcut or the demo script runs it.
class MenuCommands {
public:
    // An empty handler takes the command away again.
    void SetHandler(int command, std::function<void()> handler);
    bool HasHandler(int command) const;
    // Runs the command's handler; a command without one does nothing.
    void Run(int command);

private:
    std::map<int, std::function<void()>> handlers_;
};
