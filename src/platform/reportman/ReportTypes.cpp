#include "platform/reportman/ReportTypes.h"

#include <QFontDatabase>
#include <QHash>

namespace vemak::reportman {

QString fontFamilyFor(const QString &requested)
{
    static QHash<QString, QString> chosen;
    const QString key = requested.toLower();
    if (const auto it = chosen.constFind(key); it != chosen.constEnd())
        return *it;
    QString family = requested;
    if (requested.isEmpty() || !QFontDatabase::hasFamily(requested)) {
        // The layouts ask for Tahoma (and Traffic for titles); Persian text needs a family
        // with Arabic glyphs, and Noto Sans Arabic is the one the deployment installs.
        static const QString persian = QStringLiteral("Noto Sans Arabic");
        if (QFontDatabase::hasFamily(persian))
            family = persian;
    }
    chosen.insert(key, family);
    return family;
}

QFont twipsFont(const FontSpec &font)
{
    QFont f(fontFamilyFor(font.name));
    f.setPixelSize(qMax(1, qRound(font.size * kTwipsPerPoint)));
    f.setBold(font.bold);
    f.setItalic(font.italic);
    f.setUnderline(font.underline);
    // Hinted metrics depend on the pixel grid; unhinted ones scale, so a page measured
    // once prints and previews alike.
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

QSize paperSizeTwips(PaperSize paper)
{
    switch (paper) {
    case PaperSize::Letter:
        return {12240, 15840};  // 8.5 x 11 in
    case PaperSize::A4:
        return {11906, 16838};  // 210 x 297 mm
    case PaperSize::A5:
        return {8391, 11906};   // 148 x 210 mm
    case PaperSize::Custom:
        break;
    }
    return {};
}

}  // namespace vemak::reportman
