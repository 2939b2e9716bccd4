#include "services/online/VxCloudGooglePlayAndroid.h"
