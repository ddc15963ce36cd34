#pragma once
// The check value of a preview for the send to accounting: what the session's #TmpAsnadMali
// keeps and what its documents hold, as one text. The builders return it from their own call,
// read with their lines, and the claim compares it with what stands at the send.

#include <QString>

namespace vemak::server {

class ProcContext;

// "<kept rows>:<documents>", each the SHA-1 of its sorted lines; empty without #TmpAsnadMali.
QString previewDigest(ProcContext &c);

}  // namespace vemak::server
