/*
 * Resolves a path to the file it names, or returns it unchanged when that fails.
 */
#include "link/ClaimStore.h"

#include <filesystem>

std::string ClaimStore::CanonicalPath(const std::string& path) {
    std::error_code error;
    const std::filesystem::path canonical = std::filesystem::canonical(path, error);
    return error ? path : canonical.string();
}
