/*
 * Checks how App supplies its settings: the factory values that BuildConfiguration returns, and
 * the typed reads that fetch one entry of ConfigDetails by its key. The methods all reach App
 * through Instance(), so an entry left by one can still be there in the next. The keys "Probe" and
 * "Absent" are therefore set or removed just before they are read.
 */
#include "TestMain.h"

#include <QDir>
#include <QStandardPaths>
#include <stdexcept>

class TestConfiguration : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void factoryConfigurationHasTheFifteenKeys()
    {
        App& app = *App::Instance();
        // A wrong path goes in first, so the last check proves that BuildConfiguration itself
        // writes the desktop path into DataExchange and does not merely find it there.
        app.DataExchange.insert(QStringLiteral("LastNativePath"), QStringLiteral("/elsewhere"));
        const QVariantMap config = app.BuildConfiguration();

        const QVariantMap expected{
            {QStringLiteral("UpdateAutoSearch"), false},
            {QStringLiteral("ReliableWANCheck"), false},
            {QStringLiteral("CurrentSoftwareLocation"), QString()},
            {QStringLiteral("DefaultFontSize"), 12},
            {QStringLiteral("DefaultFont"), QStringLiteral("Helvetica")},
            {QStringLiteral("DefaultTextColour"), QStringLiteral("0|0|0")},
            {QStringLiteral("DefaultRecordSeparatorID"), 0},
            {QStringLiteral("DefaultRecordSeparatorLine"), QString(70, u'-')},
            {QStringLiteral("DefaultExportFontSize"), 11},
            {QStringLiteral("DefaultExportFont"), QStringLiteral("Courier New")},
            {QStringLiteral("DefaultExportTextColour"), QStringLiteral("0|0|0")},
            {QStringLiteral("PerformanceWarnings"), true},
            {QStringLiteral("AutoProjectBackup1"), true},
            {QStringLiteral("AutoProjectBackup2"), false},
            {QStringLiteral("RecentProjectFiles"), QString()},
        };
        // Both maps give their keys sorted, so the order of the list above does not matter.
        // Comparing the whole key lists catches an extra key as well as a missing one.
        QCOMPARE(config.keys(), expected.keys());
        for (auto entry = expected.constBegin(); entry != expected.constEnd(); ++entry) {
            // The type is compared on its own because QVariant may convert numbers when it
            // compares: an integer 0 could otherwise pass for false.
            QCOMPARE(config.value(entry.key()).typeId(), entry.value().typeId());
            QCOMPARE(config.value(entry.key()), entry.value());
        }
        QVERIFY(!config.contains(QStringLiteral("ID")));
        QCOMPARE(app.DataExchange.value(QStringLiteral("LastNativePath")).toString(),
                 QDir::toNativeSeparators(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation)));
    }

    void typedReadsAcceptTheValueAndItsStoredText_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("asBool");
        QTest::addColumn<qint64>("asInteger");
        QTest::addColumn<double>("asNumber");
        QTest::addColumn<QString>("asText");
        // A Boolean true reads as 1, but the stored text "True" is no number and reads as 0. The
        // text form keeps its capital letter, unlike the "true" of QVariant::toString().
        QTest::newRow("Boolean true") << QVariant(true) << true << qint64(1) << 1.0 << "True";
        QTest::newRow("stored True") << QVariant(QStringLiteral("True")) << true << qint64(0) << 0.0 << "True";
        QTest::newRow("stored False") << QVariant(QStringLiteral("False")) << false << qint64(0) << 0.0 << "False";
        QTest::newRow("Boolean false") << QVariant(false) << false << qint64(0) << 0.0 << "False";
        // A number is not taken for true: 12 reads as false here, although QVariant::toBool()
        // would give true.
        QTest::newRow("Integer 12") << QVariant(12) << false << qint64(12) << 12.0 << "12";
        QTest::newRow("stored 14") << QVariant(QStringLiteral("14")) << false << qint64(14) << 14.0 << "14";
        // The integer read drops the fraction, so "10.5" gives 10, while the number read keeps it.
        QTest::newRow("stored 10.5") << QVariant(QStringLiteral("10.5")) << false << qint64(10) << 10.5 << "10.5";
        QTest::newRow("colour text") << QVariant(QStringLiteral("0|0|0")) << false << qint64(0) << 0.0 << "0|0|0";
    }

    void typedReadsAcceptTheValueAndItsStoredText()
    {
        QFETCH(QVariant, value);
        QFETCH(bool, asBool);
        QFETCH(qint64, asInteger);
        QFETCH(double, asNumber);
        QFETCH(QString, asText);
        App& app = *App::Instance();
        app.ConfigDetails.insert(QStringLiteral("Probe"), value);
        QCOMPARE(app.ConfigBool(QStringLiteral("Probe")), asBool);
        QCOMPARE(app.ConfigInteger(QStringLiteral("Probe")), asInteger);
        QCOMPARE(app.ConfigNumber(QStringLiteral("Probe")), asNumber);
        QCOMPARE(app.ConfigText(QStringLiteral("Probe")), asText);
    }

    void aMissingKeyIsAProgramError()
    {
        App& app = *App::Instance();
        app.ConfigDetails.remove(QStringLiteral("Absent"));
        // An absent key has to throw instead of giving false or an empty text, so that a misspelt
        // key cannot pass for a real setting.
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, app.ConfigBool(QStringLiteral("Absent")));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, app.ConfigText(QStringLiteral("Absent")));
        // "ForcedQuit" is read with its default instead.
        QCOMPARE(app.DataExchange.value(QStringLiteral("ForcedQuit"), false).toBool(), false);
    }
};

BWK_TEST_MAIN(TestConfiguration)
#include "tst_Configuration.moc"
