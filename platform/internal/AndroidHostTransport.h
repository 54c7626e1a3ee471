#pragma once
// On Android, the host calls go to the app's Java classes over JNI (JniHostTransport.h), loaded
// through the activity's class loader. Engine-internal; defined on Android only.

#include <memory>

#include "HostTransport.h"

std::unique_ptr<HostTransport> MakeAndroidHostTransport();
