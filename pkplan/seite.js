// Zoom with the wheel, pan by dragging, a double click for the whole plan;
// a hint's link also centres its point. Without it the page is the same.
// What it needs of the plan stands in the SVG's data attributes.
(function(){
document.documentElement.classList.add("js");
var svg=document.querySelector("svg.plan"),g=document.getElementById("inhalt");
if(!svg||!g)return;
var z=1,tx=0,ty=0,ms=document.getElementById("massstab"),mx=+svg.dataset.mx,my=+svg.dataset.my;
function setze(){
g.setAttribute("transform","translate("+tx+" "+ty+") scale("+z+")");
svg.style.setProperty("--z",z);
svg.classList.toggle("gezoomt",z!==1);
// the scale bar's length: the twin of massstabLaenge in plan.cpp, keep both alike
if(ms){var s=parseFloat(ms.dataset.s)*z,h=+ms.dataset.laenge,l=0.001;
for(var k=-3;k<10;k++)for(var m of [1,2,5]){var v=m*Math.pow(10,k);if(v*s<=h)l=v;}
var b=ms.querySelector(".balken"),w=l*s;b.setAttribute("width",w);
ms.querySelector(".ende").setAttribute("x",w);
ms.querySelector(".ende").textContent=l>=1000?(l/1000)+" km":l+" m";}
}
function punkt(e){var p=svg.createSVGPoint();p.x=e.clientX;p.y=e.clientY;return p.matrixTransform(svg.getScreenCTM().inverse());}
svg.addEventListener("wheel",function(e){e.preventDefault();var p=punkt(e),nz=Math.min(Math.max(z*(e.deltaY<0?1.25:0.8),1),500),f=nz/z;
tx=p.x-(p.x-tx)*f;ty=p.y-(p.y-ty)*f;z=nz;setze();},{passive:false});
var zug=null;
svg.addEventListener("pointerdown",function(e){zug={p:punkt(e),tx:tx,ty:ty};svg.setPointerCapture(e.pointerId);});
svg.addEventListener("pointermove",function(e){if(!zug)return;var p=punkt(e);tx=zug.tx+p.x-zug.p.x;ty=zug.ty+p.y-zug.p.y;setze();});
svg.addEventListener("pointerup",function(){zug=null;});
svg.addEventListener("dblclick",function(){z=1;tx=0;ty=0;setze();});
function ziel(){var el=location.hash&&document.getElementById(location.hash.slice(1));
if(!el||!el.classList.contains("hw"))return;var c=el.querySelector("circle"),cx=+c.getAttribute("cx"),cy=+c.getAttribute("cy");
if(z<4)z=4;tx=mx-cx*z;ty=my-cy*z;setze();svg.scrollIntoView({block:"center"});}
window.addEventListener("hashchange",ziel);ziel();
})();
