#include "services/VxCloudGooglePlayAndroid.h"
