#pragma once
// The check value of a preview for the send to accounting. A builder, after its lines and its
// #TmpAsnadMali rows and in its own call, records in the session a token new at each preview
// and the revision each kept document has in that read (aSanadRevision, kept by the server's
// triggers), and returns both as its check value; the claim sends only while the session's
// last preview is that one and no kept document's revision moved since.

#include <QString>
#include <QVariantList>

namespace vemak::server {

class ProcContext;

// "<token>:<SHA-1 of the sorted key|revision lines>" of the preview keeping `documents`
// (their keys, each once), recorded in #TmpAsnadMaliPreview and #TmpAsnadMaliRevision.
QString previewDigest(ProcContext &c, const QVariantList &documents);

}  // namespace vemak::server
