/*
 * Keeps one handler per command id; an empty std::function counts as no handler for both
 * HasHandler and Run.
 */
#include "view/MenuCommands.h"

#include <utility>

void MenuCommands::SetHandler(int command, std::function<void()> handler) {
    // Setting a command again replaces its previous handler.
    handlers_[command] = std::move(handler);
}

bool MenuCommands::HasHandler(int command) const {
    const auto it = handlers_.find(command);
    return it != handlers_.end() && it->second;
}

void MenuCommands::Run(int command) {
    if (const auto it = handlers_.find(command); it != handlers_.end() && it->second) {
        it->second();
    }
}
