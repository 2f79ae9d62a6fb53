/*
 * Runs Calc as a child process on one file and collects the CSV files it leaves. Problems are
 * reported as non-fatal test failures, so the caller still gets a map, possibly empty.
 */
#include "calc_conversion.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

QMap<QString, QByteArray> ConvertedByCalc(const QString& file, const QString& folder,
                                          bool everySheet) {
    QProcess calc;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), folder);
    calc.setProcessEnvironment(environment);
    // Commas, quotes, UTF-8 (76), from the first line, cells as shown; -1: every sheet to a
    // file of its own.
    QString filter =
        QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true,false,false");
    if (everySheet) filter += QStringLiteral(",-1");
    calc.start(
        QStringLiteral(LOMARIS_SOFFICE),
        {QStringLiteral("--headless"), QStringLiteral("--norestore"),
         QStringLiteral("-env:UserInstallation=file://") + folder + QStringLiteral("/profile"),
         QStringLiteral("--convert-to"), filter, QStringLiteral("--outdir"),
         folder + QStringLiteral("/csv"), file});
    // Waits up to four minutes.
    EXPECT_TRUE(calc.waitForFinished(240000));
    EXPECT_EQ(calc.exitCode(), 0) << calc.readAllStandardError().toStdString();
    QMap<QString, QByteArray> sheets;
    const QDir out(folder + QStringLiteral("/csv"));
    // Takes every CSV file present, so one left by an earlier conversion into the same `folder`
    // would be returned too.
    for (const QString& name : out.entryList({QStringLiteral("*.csv")})) {
        QFile csv(out.filePath(name));
        EXPECT_TRUE(csv.open(QIODevice::ReadOnly));
        sheets[name] = csv.readAll();
    }
    return sheets;
}
