// What the history dialog's tests on real widgets share: a settings model of a shipped printer
// with its media database, loaded with the model's defaults, a history of four prints made from
// them and favourites beside the default one, as a user would have them after some work; and the
// check that a list shows its columns whole.
#pragma once

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <memory>
#include <string>

#include "history/print_jobs.h"
#include "model_test_support.h"

namespace subdialogs_qt_test {

/// Fails unless every column of `view` shows its header whole, and its cells too but in the last
/// column (free text taking the rest), all side by side in the view with no scrolling sideways.
inline void expectColumnsWhole(QTableView* view) {
    SCOPED_TRACE(view->objectName().toStdString());
    const QHeaderView* header = view->horizontalHeader();
    const QAbstractItemView* cells = view;  // the cells' width hint, public on the base
    for (int column = 0; column < header->count(); ++column) {
        SCOPED_TRACE(view->model()->headerData(column, Qt::Horizontal).toString().toStdString());
        EXPECT_GE(header->sectionSize(column), header->sectionSizeHint(column));
        if (column + 1 < header->count()) {
            EXPECT_GE(header->sectionSize(column), cells->sizeHintForColumn(column));
        }
    }
    EXPECT_LE(header->length(), view->viewport()->width());
    EXPECT_EQ(view->horizontalScrollBar()->maximum(), 0);
}

struct Print {
    const char* file;
    const char* comment;  ///< none: no comment
    std::int32_t copies;
    std::int32_t finished;  ///< PrintFinish: non-zero ended without error, 0 did not finish
};

/// A model of the shipped printer `printerID` with its history and favourites, all printed on
/// `printed`.
inline std::unique_ptr<modeltest::Model> historyModel(const modeltest::ModelEnvironment& env,
                                                      std::int32_t printerID,
                                                      ModelDate printed = modeltest::fixedDate()) {
    std::unique_ptr<modeltest::Model> model;
    for (const auto& shipped : modeltest::kShippedModels) {
        if (shipped.printerID == printerID) {
            model = modeltest::modelFor(shipped, env);
        }
    }
    model->setClock([printed] { return printed; });
    model->loadUIDefaultToCommonData();
    UISave settings;
    model->convertToUISave(&settings);
    // The media details as the media detail dialog stores them: the printer's own settings.
    for (std::int32_t UISave::*detail :
         {&UISave::DryingTime_BetweenPages, &UISave::DryingTime_BetweenScans,
          &UISave::SafetyMargin_NearEndMargin, &UISave::SafetyMargin_FarEndMargin,
          &UISave::MediaThickness, &UISave::VacuumStrength, &UISave::CutSpeed}) {
        settings.*detail = 1;
    }
    const auto entryOf = [&](const Print& print, std::int32_t number) {
        SetDataList entry;
        entry.NameString = model->getJobNumberStrings(number);
        entry.FileNameString = print.file;
        entry.DateString = model->getDateStrings();
        entry.ColorSetString = model->getColorAdjustStrings();
        entry.PrinterNameString = model->getPrinterPopupName();
        if (print.comment != nullptr) {
            entry.CommentString = print.comment;
        }
        entry.listNumber = number;
        entry.PrintFinish = print.finished;
        entry.settings = settings;
        entry.settings->Copies = print.copies;
        return entry;
    };
    const Print prints[] = {
        {"harbour_dawn.tif", "Proof for the gallery", 1, 1},
        {"market_street.psd", nullptr, 2, 1},
        {"alpine_lake.tif", "Cancelled: wrong roll", 1, 0},
        {"portrait_studio.tif", "Client copy", 3, 1},
    };
    auto history = std::make_unique<PrintJobs>();
    std::int32_t number = 12;
    for (const Print& print : prints) {
        history->entries.push_back(entryOf(print, number--));
    }
    model->setPrintHistoryData(std::move(history));

    model->createFavoriteData();
    auto favorites = std::make_unique<PrintJobs>(*model->getFavoriteData());
    const std::pair<const char*, Print> named[] = {
        {"Matte 24", {"harbour_dawn.tif", "Matte for the 24 in roll", 1, 0}},
        {"Gallery A3", {"portrait_studio.tif", "Gallery prints, A3", 2, 0}},
        {"Poster 44in", {"market_street.psd", nullptr, 1, 0}},
    };
    for (const auto& [name, print] : named) {
        SetDataList entry =
            entryOf(print, static_cast<std::int32_t>(favorites->entries.size() + 1));
        entry.NameString = name;
        favorites->entries.push_back(entry);
    }
    model->setFavoriteData(std::move(favorites));
    return model;
}

}  // namespace subdialogs_qt_test
