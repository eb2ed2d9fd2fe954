3 : Ice Age : Ann : 4.5 : easy<br>
7 : Big Drop : Bo : 2 : hard<br>
12 : Up+Down-1 : Cy : 3.25 : medium<br>
