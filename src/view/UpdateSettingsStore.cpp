/*
 * Adapts the UpdateSettings interface to a SettingsStore opened on the firmware settings group.
 * Names are converted from std::string_view to QString as UTF-8, and values pass through
 * QString::fromStdString and toStdString.
 */
#include "view/UpdateSettingsStore.h"

#include "platform/PlatformIds.h"

namespace {

QString Name(std::string_view name) {
    // The explicit size is passed because a string_view need not end in a null character.
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

}  // namespace

UpdateSettingsStore::UpdateSettingsStore() : store_(QString::fromLatin1(kFirmwareSettingsGroup)) {}

bool UpdateSettingsStore::Exists() const {
    // The settings count as existing when the group holds at least one name.
    return !store_.Names().isEmpty();
}

std::string UpdateSettingsStore::Read(std::string_view name) const {
    return store_.Read(Name(name)).toStdString();
}

void UpdateSettingsStore::Write(std::string_view name, const std::string& value) {
    store_.Write(Name(name), QString::fromStdString(value));
}
