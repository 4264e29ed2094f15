// Services of the network core whose own code is not written yet.
#include "core/stub_trace.h"
#include "net/ping_service.h"

#include <string>

void PingService::Start() {
    RecordStubCall("PingService::Start");
}
int32_t PingService::AddServer(uint32_t address) {
    RecordStubCall("PingService::AddServer " + std::to_string(address));
    return -1;
}
PingService* GetPingService() {
    static PingService service;
    return &service;
}
