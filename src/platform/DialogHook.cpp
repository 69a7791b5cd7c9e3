/*
 * Keeps the active hooks as a chain: each constructor makes itself active and remembers the hook
 * it hid, and Respond records each dialog and picks its answer.
 */
#include "platform/DialogHook.h"

namespace {
DialogHook* g_active = nullptr;
}

DialogHook::DialogHook() : previous_(g_active) {
    g_active = this;
}

DialogHook::~DialogHook() {
    // Only the active hook restores its predecessor; a hook destroyed while a newer one is active
    // leaves g_active as it is.
    if (g_active == this) {
        g_active = previous_;
    }
}

DialogHook* DialogHook::Active() {
    return g_active;
}

void DialogHook::QueueAccept() {
    answers_.push_back({true, {}});
}

void DialogHook::QueueReject() {
    answers_.push_back({false, {}});
}

void DialogHook::QueueFile(const QString& file) {
    answers_.push_back({true, file});
}

void DialogHook::QueueChoice(int choice) {
    answers_.push_back({true, {}, choice});
}

void DialogHook::SetResponder(std::function<Answer(const Shown&)> responder) {
    responder_ = std::move(responder);
}

QStringList DialogHook::Texts() const {
    QStringList texts;
    for (const Shown& s : shown_) {
        texts << s.text;
    }
    return texts;
}

DialogHook::Answer DialogHook::Respond(Shown shown) {
    // Every dialog is recorded, information boxes included, and those boxes are accepted without
    // taking a queued answer.
    shown_.push_back(shown);
    if (shown.kind == Kind::Information) {
        return {true, {}};
    }
    // Queued answers come first, whatever kind they were queued for, then the responder, which
    // gets the recorded copy; with neither, the dialog is refused.
    if (!answers_.empty()) {
        Answer a = answers_.front();
        answers_.pop_front();
        return a;
    }
    if (responder_) {
        return responder_(shown_.back());
    }
    return {false, {}};
}
