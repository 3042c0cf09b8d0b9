// Qt tests that run without a display (the dialogs', the job sender's alert): the offscreen
// platform is chosen here, inside the program, because test discovery runs it without the tests'
// environment.
#include <gtest/gtest.h>

#include <QApplication>

#include "qt/qt_environment.h"
#include "ui/thread_pool_end.h"

int main(int argc, char** argv) {
    qt_test::changeEnvironmentUnderQtsLock();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int result = 0;
    {
        QApplication application(argc, argv);
        ::testing::InitGoogleTest(&argc, argv);
        result = RUN_ALL_TESTS();
    }
    ui::waitForPoolWorkersToLeave();
    return result;
}
