#pragma once

namespace Harmovo {

// Upper-case pinyin initial of a GB2312 character given as its big-endian
// two-byte code, or 0 where the code names no ideograph.
char gb2312Initial(int code);

}
