#pragma once

// The interface language the system locale asks for at start-up.
class SystemLanguage {
public:
    // True only for Chinese as used in mainland China; Taiwan, Hong Kong and every other locale
    // give English.
    static bool IsChinesePrc();
};
