// The core's own services of the packet module: every packet goes to the job transport, header
// first, and the medium comes from the job's media database.
#include "qdxa/qdxa_services.h"

#include "mediadb/medium_type.h"
#include "rastercore/result_codes.h"
#include "transport/job_transport.h"

const QDXA_Services& coreQdxaServices() {
    static const QDXA_Services services{
        .jobSend = sendJobPacket,
        .getMedium = PLG_Get_Medium_MediumTypeEx_ForMXXXR,
    };
    return services;
}

seam::Seam<QDXA_Services>& qdxaServices() {
    static seam::Seam<QDXA_Services> seam(coreQdxaServices());
    return seam;
}
