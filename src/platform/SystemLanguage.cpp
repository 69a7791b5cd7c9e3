/*
 * Checks the locale's language and territory together, so only Chinese in China counts.
 */
#include "platform/SystemLanguage.h"

#include <QLocale>

bool SystemLanguage::IsChinesePrc() {
    const QLocale locale = QLocale::system();
    return locale.language() == QLocale::Chinese && locale.territory() == QLocale::China;
}
