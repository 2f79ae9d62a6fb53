// Workbooks as another spreadsheet program reads them: LibreOffice Calc, started without a
// display in a profile of its own, converts them to CSV text.
#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

// Each sheet's text (UTF-8 bytes as written, cells as shown) by the name of the file Calc wrote it
// to: the first sheet only, or with `everySheet` each to a file of its own. Work files go under
// `folder`.
QMap<QString, QByteArray> ConvertedByCalc(const QString& file, const QString& folder,
                                          bool everySheet);
