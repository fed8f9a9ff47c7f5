/*
 * Copies the output configuration into a plain value, so settings already taken keep their
 * contents when the configuration changes later, and rebuilds styled text as a single run in the
 * export style.
 */
#include "OutputSettings.h"

#include "core/App.h"
#include "platform/StyledText.h"
#include "store/GeneralTasks.h"

OutputSettings OutputSettings::FromConfiguration()
{
    const App* app = App::Instance();
    OutputSettings settings;
    settings.SeparatorLine = app->ConfigText(QStringLiteral("DefaultRecordSeparatorLine"));
    settings.ExportFont = app->ConfigText(QStringLiteral("DefaultExportFont"));
    settings.ExportFontSize = app->ConfigNumber(QStringLiteral("DefaultExportFontSize"));
    settings.ExportTextColour = GeneralTasks::StringToColor(app->ConfigText(QStringLiteral("DefaultExportTextColour")));
    return settings;
}

StyledText OutputSettings::PlainTextOf(const StyledText& text) const
{
    // One run carries the whole text, so style fields not set here keep StyleRun's defaults.
    StyleRun run;
    run.text = text.PlainText();
    run.fontName = ExportFont;
    run.size = ExportFontSize;
    run.colour = ExportTextColour;
    StyledText plain;
    plain.AppendRun(std::move(run));
    return plain;
}
