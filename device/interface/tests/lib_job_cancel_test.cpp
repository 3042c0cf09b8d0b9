// What a cancel reaches at each moment of a job's open: a job context made as an open makes it,
// on a printer record of the registry, and a cancel through the variable the open fills.
#include <gtest/gtest.h>

#include <memory>

#include "interface/lib_context.h"
#include "interface/lib_device_use.h"
#include "interface/lib_job_cancel.h"
#include "interface/lib_state.h"
#include "interface/tests/interface_fixture.h"

namespace {

using namespace interfacetest;

/// When the cancel comes.
enum class Moment {
    kBeforeTheJobIsMade,  // the open is waiting for the printer
    kAfterTheOpensLook,   // the job is made and the open has found nothing gave it up
    kAfterTheOpen,        // the open has returned the job
};

class CancelDuringAnOpen : public InterfaceTest {
  protected:
    /// A job context as an open makes it.
    void makeJob() {
        ASSERT_EQ(LocalSetUp(), kIOS_NoErr);
        auto* printer = static_cast<CLibPrinterAddress*>(address_.get());
        std::unique_ptr<CLibDeviceInfo> device;
        ASSERT_EQ(LocalAttachDevice(registry(), printer->deviceURI().value_or(""),
                                    printer->connectionType(), device),
                  kIOS_NoErr);
        device->unlock();
        view_ = device.get();
        job_ = CLibContext::initJobContextWithDeviceInfo(
            std::move(device), device::PrinterAddressRef::retain(printer));
        ASSERT_NE(job_, nullptr);
    }

    /// Releases the job as its close does, and the library with it.
    void releaseJob() {
        LocalJobContextClosing(job_.get());
        LocalReleaseDevice(registry(), *view_, nullptr);
        job_.reset();
        LocalTearDownIfIdle();
    }

    static CLibSharedInfo& registry() { return *LibProcessState().sharedInfo; }

    Address address_{"WQS_LPR", "127.0.0.1"};
    CLibDeviceInfo* view_ = nullptr;
    std::unique_ptr<CLibContext> job_;
};

// Whatever the moment, the cancel is not lost: it gives the open up while the open can still
// undo the job, and cancels the job once the open can no longer see it.
TEST_F(CancelDuringAnOpen, IsNeverLost) {
    const struct {
        Moment moment;
        bool openGivenUp;
        bool jobCancelled;
    } cases[] = {
        {Moment::kBeforeTheJobIsMade, true, false},
        {Moment::kAfterTheOpensLook, true, true},
        {Moment::kAfterTheOpen, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.moment));
        makeJob();
        ASSERT_NE(job_, nullptr);
        void* variable = nullptr;
        device::WaitLimit openLimit;
        {
            const JobOpening opening(&variable, openLimit);
            if (c.moment == Moment::kBeforeTheJobIsMade) {
                EXPECT_TRUE(LocalCancelJob(&variable));
            }
            variable = job_.get();
            LocalJobContextOpened(job_.get());
            const bool givenUp = openLimit.abandoned();  // the open looks, and returns the job
            if (c.moment == Moment::kAfterTheOpensLook) {
                ASSERT_FALSE(givenUp);
                EXPECT_TRUE(LocalCancelJob(&variable));
            }
        }
        if (c.moment == Moment::kAfterTheOpen) {
            EXPECT_TRUE(LocalCancelJob(&variable));
        }
        EXPECT_EQ(openLimit.abandoned(), c.openGivenUp);
        EXPECT_EQ(job_->bAbort(), c.jobCancelled);
        EXPECT_EQ(job_->waitLimit().abandoned(), c.jobCancelled);
        releaseJob();
    }
}

}  // namespace
