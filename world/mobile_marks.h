#pragma once

class Mobile;

// The mobile leaves the list of marked mobiles.
void DropMobileMark(Mobile* mobile);
