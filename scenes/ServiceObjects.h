#pragma once
// The objects of the platform services that live for the whole run (the advertisement
// controller, sharing, the rating, web-page and analytics calls, and the advertising toolkit's
// start-up). Every scene calls this first; only the first call makes them.
void SpawnServiceObjects();
