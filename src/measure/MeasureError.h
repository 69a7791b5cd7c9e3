#pragma once

#include <string>

#include "model/DataDefine.h"

namespace measure {

// Why a file or a request was refused, in both interface languages. line is the 1-based line of the
// file at fault, 0 when the fault is not on one line.
struct MeasureError {
    int line = 0;
    std::string en;
    std::string zh;

    const std::string& Text(int language) const { return language == kLangChinese ? zh : en; }
};

// A message about one line: "line N: ..." / "第 N 行: ...".
MeasureError LineError(int line, const std::string& en, const std::string& zh);
// A message about the whole file or request.
MeasureError FileError(const std::string& en, const std::string& zh);

}  // namespace measure
